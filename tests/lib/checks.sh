# Shared by the shell tests: a check that counts, and the summary line.
# Source it; then `check DESCRIPTION COMMAND...` and end with `finish_checks`.

passed=0
failed=0

check() { # check DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
        echo "ok   $what"
    else
        failed=$((failed + 1))
        echo "FAIL $what"
    fi
}

# within SECONDS COMMAND...: true once COMMAND is, looking every 0.1 s for
# at most SECONDS: a check of a state the program reaches in its own time.
within() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -ge "$deadline" ] && return 1
        sleep 0.1
    done
}

# becomes EXPECTED COMMAND...: true once COMMAND prints EXPECTED, looking
# every 0.1 s for at most 10 s; says what it printed last otherwise.
becomes() {
    local expected=$1 got deadline=$((SECONDS + 10))
    shift
    until got=$("$@") && [ "$got" = "$expected" ]; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            echo "     got $got"
            return 1
        fi
        sleep 0.1
    done
}

# Prints "N passed, N failed" and exits 0 only when nothing failed.
finish_checks() {
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
    exit $?
}
