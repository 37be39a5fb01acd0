i = 0
s = 0
while i < 10000000:
    s = (s + i * 3) % 1000003
    i = i + 1
print(s)
