t = ''
i = 0
while i < 100000:
    t = t + 'abc'
    i = i + 1
print(len(t))
