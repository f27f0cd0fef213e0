# The programs a shell script starts: the first word of each command, after the keywords and wrappers
# that only run the next word, and the names tried with `command -v`.
{
  line = $0
  sub(/(^|[ \t])#.*$/, "", line)
  gsub(/\$\(|`|\|\||&&|[|;(){}]/, "\n", line)
  n = split(line, parts, "\n")
  for (i = 1; i <= n; ++i) {
    m = split(parts[i], w, /[ \t]+/)
    j = 1
    while (j <= m && (w[j] == "" || w[j] ~ /^(if|then|do|else|elif|while|until|!|exec|env|sudo|nice|-[A-Za-z-]+|[A-Za-z_][A-Za-z0-9_]*=.*)$/)) ++j
    if (j <= m && w[j] == "timeout") { ++j; while (j <= m && w[j] ~ /^(-|[0-9])/) ++j }
    if (j <= m && w[j] == "command" && w[j + 1] == "-v") j += 2
    if (j <= m && w[j] == "for" && w[j + 2] == "in") for (k = j + 3; k <= m && w[k] != "do"; ++k) print w[k]
    if (j <= m && w[j] ~ /^[A-Za-z][A-Za-z0-9_.+-]*$/) print w[j]
  }
}
