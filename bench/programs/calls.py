def plus(a, b):
    return a + b
i = 0
s = 0
while i < 3000000:
    s = plus(s, 1)
    i = i + 1
print(s)
