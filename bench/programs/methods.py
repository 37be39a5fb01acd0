class Counter:
    def __init__(self):
        self.n = 0
    def step(self, by):
        self.n = self.n + by
        return self.n
c = Counter()
i = 0
while i < 1000000:
    c.step(1)
    i = i + 1
print(c.n)
