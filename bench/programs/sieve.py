n = 2000000
flags = []
i = 0
while i < n:
    flags.append(1)
    i = i + 1
count = 0
i = 2
while i < n:
    if flags[i]:
        count = count + 1
        if i <= n // i:
            j = i * i
            while j < n:
                flags[j] = 0
                j = j + i
    i = i + 1
print(count)
