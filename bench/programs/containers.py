a = []
i = 0
while i < 1000000:
    a.append(i)
    i = i + 1
s = 0
i = 0
while i < 1000000:
    s = (s + a[i]) % 1000003
    i = i + 1
print(len(a), s)
