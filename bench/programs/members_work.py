class Body:
    def __init__(self, x, y):
        self.x = x
        self.y = y
        self.vx = x % 7 - 3
        self.vy = y % 5 - 2
        self.hits = 0

    def move(self):
        self.x = self.x + self.vx
        self.y = self.y + self.vy
        self.hits = self.hits + 1

    def energy(self):
        return self.vx * self.vx + self.vy * self.vy + self.hits


i = 0
s = 0
while i < 200000:
    b = Body(i % 1000, i % 777)
    b.move()
    b.move()
    b.vx = b.vx * 2 - b.vy
    b.hits = b.hits + b.x % 3
    s = (s + b.energy() + b.x * 3 + b.y + b.hits) % 1000003
    i = i + 1
print(s)
