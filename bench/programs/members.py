class Pair:
    def __init__(self):
        self.a = 1
        self.b = 2

    def sum(self):
        return self.a + self.b


i = 0
s = 0
while i < 200000:
    p = Pair()
    s = (s + p.sum() + p.a + p.b + i) % 1000003
    i = i + 1
print(s)
