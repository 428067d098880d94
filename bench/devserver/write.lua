-- The writers of the mixed load: each connection posts a score of the demo account, then logs in
-- as it, and so on, as fast as the server answers. Scores rise, so each post changes the ranking.
-- SCORE_BODY (without its "scores" field) and LOGIN_BODY come from the environment.
local score_body = os.getenv("SCORE_BODY")
local login_body = os.getenv("LOGIN_BODY")
local headers = {["Content-Type"] = "application/x-www-form-urlencoded"}
local turn = 0
local threads = {}

function setup(thread)
  table.insert(threads, thread)
end

function init(args)
  busy = 0
  failed = 0
  turn = 0
end

function request()
  turn = turn + 1
  if turn % 2 == 1 then
    return wrk.format("POST", nil, headers, score_body .. "&scores=" .. (100000 + turn))
  end
  return wrk.format("POST", nil, headers, login_body)
end

function response(status, headers, body)
  if status == 503 then
    busy = busy + 1
  elseif status ~= 200 or not string.find(body, '"error":"0"', 1, true) then
    failed = failed + 1
  end
end

function done(summary, latency, requests)
  local total_busy, total_failed = 0, 0
  for _, thread in ipairs(threads) do
    total_busy = total_busy + thread:get("busy")
    total_failed = total_failed + thread:get("failed")
  end
  io.write(string.format("RESULT requests_per_s=%.0f p50_ms=%.2f p99_ms=%.2f busy=%d failed=%d errors=%d\n",
    summary.requests / (summary.duration / 1e6), latency:percentile(50) / 1000,
    latency:percentile(99) / 1000, total_busy, total_failed, summary.errors.connect +
    summary.errors.read + summary.errors.write + summary.errors.timeout))
end
