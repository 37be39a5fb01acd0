local Counter = {}
Counter.__index = Counter
function Counter.new() return setmetatable({n = 0}, Counter) end
function Counter:step(by) self.n = self.n + by; return self.n end
local c, i = Counter.new(), 0
while i < 1000000 do
  c:step(1)
  i = i + 1
end
print(c.n)
