local Pair = {}
Pair.__index = Pair
function Pair.new() return setmetatable({a = 1, b = 2}, Pair) end
function Pair:sum() return self.a + self.b end
local i, s = 0, 0
while i < 200000 do
  local p = Pair.new()
  s = (s + p:sum() + p.a + p.b + i) % 1000003
  i = i + 1
end
print(s)
