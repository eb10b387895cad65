# Plain entry points; CMake does the real work.
BUILD ?= build
SAN_BUILD ?= build-sanitize
WEB_BUILD ?= build-web
# The headless host's vantorel-report, which draws the browser test's reference screens.
WEB_NATIVE_BUILD ?= build-web-native
WEB_PORT ?= 8000
FUZZ_BUILD ?= build-fuzz
BENCH_BUILD ?= build-bench
FUZZ_SECONDS ?= 30
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: lint all deps test-deps build run test test-fast test-sanitize fuzz bench install clean web-deps web serve test-web

all: build

deps:
	./scripts/install-deps.sh run

test-deps:
	./scripts/install-deps.sh test

web-deps:
	./scripts/install-deps.sh web

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/flow/vantorel

# Every test, in a normal build and again with address and undefined-behaviour
# sanitizers, the format and clang-tidy check, then both fuzzers for
# FUZZ_SECONDS each, then the page in a headless browser.
test: test-deps test-fast test-sanitize lint fuzz test-web

# Formatting and clang-tidy's bugprone checks, on the normal build's compile commands.
lint: test-deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
	./scripts/lint.sh $(BUILD)

test-fast:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-sanitize:
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVANTOREL_SANITIZE=ON -DVANTOREL_DESKTOP=OFF
	cmake --build $(SAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(SAN_BUILD) --output-on-failure -j $(JOBS)

# The fuzzers, built with clang, libFuzzer and the sanitizers; FUZZ_SECONDS each.
fuzz: test-deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
	  -DVANTOREL_FUZZ=ON -DVANTOREL_DESKTOP=OFF -DVANTOREL_TESTS=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_keys fuzz_graphics
	./fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Benchmarks of the model, the screens and whole headless passes, in the
# build type the program ships in.
bench: test-deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVANTOREL_BENCH=ON -DVANTOREL_DESKTOP=OFF -DVANTOREL_TESTS=OFF
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target vantorel_bench
	./$(BENCH_BUILD)/bench/vantorel_bench

# The page, its script and its WebAssembly module, in one folder: $(WEB_BUILD)/site/.
web: web-deps
	emcmake cmake -S . -B $(WEB_BUILD) -DVANTOREL_WEB=ON -DCMAKE_BUILD_TYPE=MinSizeRel
	cmake --build $(WEB_BUILD) -j $(JOBS)

# A quick look: http://127.0.0.1:$(WEB_PORT)/
serve: web
	cd $(WEB_BUILD)/site && python3 -m http.server --bind 127.0.0.1 $(WEB_PORT)

test-web: web
	cmake -S . -B $(WEB_NATIVE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOREL_DESKTOP=OFF -DVANTOREL_TESTS=OFF
	cmake --build $(WEB_NATIVE_BUILD) -j $(JOBS) --target vantorel-report
	cd web && npm ci --no-audit --no-fund
	cd web && VANTOREL_WEB_SITE=$(abspath $(WEB_BUILD))/site \
	  VANTOREL_REPORT=$(abspath $(WEB_NATIVE_BUILD))/tools/vantorel-report \
	  node --test --test-concurrency=1 test/*.test.mjs

install: build
	cmake --install $(BUILD)

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(WEB_BUILD) $(WEB_NATIVE_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD)
