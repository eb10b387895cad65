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

# Prints "N passed, N failed" and exits 0 only when nothing failed.
finish_checks() {
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
    exit $?
}
