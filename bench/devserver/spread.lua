-- The requests and results of post.lua, wrk's threads spread in turn over the servers listed in
-- TARGETS ("127.0.0.1:8001 127.0.0.1:8002"): each thread's connections go to one of them. Without
-- post.lua's response() hook: wrk counts the failed statuses itself, and the hook costs wrk more
-- than a fast server.
dofile("bench/devserver/post.lua")
response = nil

local targets = {}
local threads = 0
function setup(thread)
  if #targets == 0 then
    for host, port in string.gmatch(os.getenv("TARGETS"), "([^%s:]+):(%d+)") do
      table.insert(targets, wrk.lookup(host, port)[1])
    end
  end
  threads = threads + 1
  thread.addr = targets[(threads - 1) % #targets + 1]
end
