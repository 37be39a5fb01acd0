import math
def f(x):
    return x * x * 0.75 + x / 3.0 + 0.5
n = 2000000
h = 1.0 / n
s = 0.0
i = 0
while i < n:
    s = s + f((i + 0.5) * h) * h
    i = i + 1
print(math.floor(s * 1000000))
