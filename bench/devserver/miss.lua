-- Reads that all miss the server's ranking cache: each request asks the ranking of the next of
-- APPS apps in turn, one more than the cache keeps, so that the one asked for is always the one
-- it dropped longest ago. BODY is the request without its "id_app" field.
local body = os.getenv("BODY")
local apps = tonumber(os.getenv("APPS"))
local headers = {["Content-Type"] = "application/x-www-form-urlencoded"}
local turn = 0

function init(args)
  turn = math.random(apps)
end

function request()
  turn = turn % apps + 1
  return wrk.format("POST", nil, headers, body .. "&id_app=miss" .. turn)
end

function done(summary, latency, requests)
  io.write(string.format("RESULT requests_per_s=%.0f p50_ms=%.2f p99_ms=%.2f non200=%d errors=%d\n",
    summary.requests / (summary.duration / 1e6), latency:percentile(50) / 1000,
    latency:percentile(99) / 1000, summary.errors.status, summary.errors.connect +
    summary.errors.read + summary.errors.write + summary.errors.timeout))
end
