class Record:
    pass
i = 0
s = 0
while i < 500000:
    p = Record()
    p.x = i
    p.y = i * 2
    s = (s + p.x + p.y) % 1000003
    i = i + 1
print(s)
