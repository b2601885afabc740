# Spreads the Wine test jobs over the sessions, the longest first, each to the
# session with the least work so far (longest-processing-time scheduling), so
# that no long test is left to end the run alone.
#
# Input, one job a line:  <estimated ms> <suite> <test or *>
# Output, one line per session and suite:  <session> <suite> <estimated ms> <gtest filter>
# where the filter is the session's tests of that suite joined by ':' ("*" for
# a whole program). Run with -v sessions=N.

{
  estimate[NR] = $1
  suite[NR] = $2
  test[NR] = $3
}

END {
  jobs = NR
  # Longest first; among equals the input order, so the plan is the same on
  # every run.
  for (i = 1; i <= jobs; i++) order[i] = i
  for (i = 2; i <= jobs; i++) {
    j = order[i]
    k = i - 1
    while (k >= 1 && estimate[order[k]] + 0 < estimate[j] + 0) {
      order[k + 1] = order[k]
      k--
    }
    order[k + 1] = j
  }
  for (s = 1; s <= sessions; s++) load[s] = 0
  for (i = 1; i <= jobs; i++) {
    j = order[i]
    best = 1
    for (s = 2; s <= sessions; s++) if (load[s] < load[best]) best = s
    load[best] += estimate[j]
    key = best SUBSEP suite[j]
    if (!(key in filter)) {
      keys[++shards] = key
      filter[key] = test[j]
    } else {
      filter[key] = filter[key] ":" test[j]
    }
    shardEstimate[key] += estimate[j]
  }
  for (i = 1; i <= shards; i++) {
    split(keys[i], part, SUBSEP)
    print part[1], part[2], shardEstimate[keys[i]], filter[keys[i]]
  }
}
