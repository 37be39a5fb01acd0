n = 2000000
flags = []
i = 0
while i < n:
    flags.append(1)
    i += 1
count = 0
i = 2
while i < n:
    if not flags[i]:
        i += 1
        continue
    count += 1
    j = i * i
    while i <= 1414 and j < n:
        flags[j] = 0
        j += i
    i += 1
print(count)
