local Body = {}
Body.__index = Body
function Body.new(x, y)
  return setmetatable({x = x, y = y, vx = x % 7 - 3, vy = y % 5 - 2, hits = 0}, Body)
end
function Body:move()
  self.x = self.x + self.vx
  self.y = self.y + self.vy
  self.hits = self.hits + 1
end
function Body:energy() return self.vx * self.vx + self.vy * self.vy + self.hits end
local i, s = 0, 0
while i < 200000 do
  local b = Body.new(i % 1000, i % 777)
  b:move()
  b:move()
  b.vx = b.vx * 2 - b.vy
  b.hits = b.hits + b.x % 3
  s = (s + b:energy() + b.x * 3 + b.y + b.hits) % 1000003
  i = i + 1
end
print(s)
