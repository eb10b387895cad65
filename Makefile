# Plain entry points; CMake does the real work.
BUILD ?= build
# The program alone, without tests: what make run and make install build.
RUN_BUILD ?= build-run
PACKAGE_BUILD ?= build-package
PREFIX ?= /usr/local
SAN_BUILD ?= build-sanitize
WEB_BUILD ?= build-web
# The headless host's vantorel-report and vantorel-frames, which draw the browser tests' reference pictures.
WEB_NATIVE_BUILD ?= build-web-native
WEB_PORT ?= 8000
FUZZ_BUILD ?= build-fuzz
BENCH_BUILD ?= build-bench
FUZZ_SECONDS ?= 30
# make test-repeat: runs of each test, and how many at once.
TEST_REPEAT ?= 20
TEST_REPEAT_JOBS ?= 4
# The CTest tests it repeats (a regular expression; empty for none), and the
# browser test files (default: all).
TEST_REPEAT_CTEST ?= ^(e2e_window|e2e_window_options)$$
TEST_REPEAT_FILES ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: lint all deps package-deps test-deps build run-build run package test-package screenshots test test-fast test-sanitize fuzz bench bench-idle bench-extras install uninstall clean web-deps web serve test-web web-test-tools test-repeat

all: build

deps:
	./scripts/install-deps.sh run

package-deps:
	./scripts/install-deps.sh package

test-deps:
	./scripts/install-deps.sh test

web-deps:
	./scripts/install-deps.sh web

# Everything, tests included, into $(BUILD)/.
build: test-deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

# Only the vantorel program, configured without tests, so that the run
# packages are all it needs.
run-build: deps
	cmake -S . -B $(RUN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOREL_TESTS=OFF
	cmake --build $(RUN_BUILD) -j $(JOBS) --target vantorel

run: run-build
	./$(RUN_BUILD)/apps/vantorel/vantorel

# Every test, in a normal build and again with address and undefined-behaviour
# sanitizers, the format and clang-tidy check, then the three fuzzers for
# FUZZ_SECONDS each, then the page in a headless browser.
test: test-deps test-fast test-sanitize lint fuzz test-web test-package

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
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 LSAN_OPTIONS=suppressions=$(abspath tests/lsan.supp):print_suppressions=0 \
	  ctest --test-dir $(SAN_BUILD) --output-on-failure -j $(JOBS)

# The fuzzers, built with clang, libFuzzer and the sanitizers; FUZZ_SECONDS each.
fuzz: test-deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
	  -DVANTOREL_FUZZ=ON -DVANTOREL_DESKTOP=OFF -DVANTOREL_TESTS=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_keys fuzz_graphics fuzz_args
	./fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Benchmarks of the model, the screens and whole headless passes, in the
# build type the program ships in.
bench: test-deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVANTOREL_BENCH=ON -DVANTOREL_DESKTOP=OFF -DVANTOREL_TESTS=OFF
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target vantorel_bench
	./$(BENCH_BUILD)/bench/vantorel_bench

# What waiting costs, side by side in one run: the page against reference
# pages in headless Chromium, the window against an idle reference program
# under Xvfb (bench/idle/idle.mjs). Prints figures; passes or fails nothing.
# BENCH_IDLE_ARGS="--seconds 2 --windows 1" makes a quick look.
# The page's first load up to the title and what the line in motion costs,
# each beside its reference, in one run (bench/idle/idle.mjs --only extras).
bench-extras: web
	./scripts/install-deps.sh bench
	cd apps/web/page && npm ci --no-audit --no-fund
	node bench/idle/idle.mjs --only extras --site $(WEB_BUILD)/site $(BENCH_IDLE_ARGS)

bench-idle: build web
	./scripts/install-deps.sh bench
	cd apps/web/page && npm ci --no-audit --no-fund
	node bench/idle/idle.mjs --site $(WEB_BUILD)/site --program $(BUILD)/apps/vantorel/vantorel $(BENCH_IDLE_ARGS)

# The page, its script and its WebAssembly module, in one folder: $(WEB_BUILD)/site/.
web: web-deps
	emcmake cmake -S . -B $(WEB_BUILD) -DVANTOREL_WEB=ON -DCMAKE_BUILD_TYPE=MinSizeRel
	cmake --build $(WEB_BUILD) -j $(JOBS)

# A quick look: http://127.0.0.1:$(WEB_PORT)/
serve: web
	cd $(WEB_BUILD)/site && python3 -m http.server --bind 127.0.0.1 $(WEB_PORT)

# What the browser tests need beside the site: the headless host's tools,
# which draw their reference pictures, and the test packages.
web-test-tools: web
	cmake -S . -B $(WEB_NATIVE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOREL_DESKTOP=OFF -DVANTOREL_TESTS=OFF
	cmake --build $(WEB_NATIVE_BUILD) -j $(JOBS) --target vantorel-report vantorel-frames
	cd apps/web/page && npm ci --no-audit --no-fund

WEB_TEST_ENV = VANTOREL_WEB_SITE=$(abspath $(WEB_BUILD))/site \
  VANTOREL_REPORT=$(abspath $(WEB_NATIVE_BUILD))/apps/report/vantorel-report \
  VANTOREL_FRAMES=$(abspath $(WEB_NATIVE_BUILD))/apps/frames/vantorel-frames

test-web: web-test-tools
	cd apps/web/page && $(WEB_TEST_ENV) node --test --test-concurrency=1 test/*.test.mjs

# Each browser test file and window test TEST_REPEAT times, TEST_REPEAT_JOBS
# runs at once, each in a process of its own; says how many runs of each
# failed and which tests failed how often (scripts/test-repeat.sh). For
# anyone who touches a wait; not part of make test.
test-repeat: build web-test-tools
	$(WEB_TEST_ENV) ./scripts/test-repeat.sh $(TEST_REPEAT) $(TEST_REPEAT_JOBS) apps/web/page $(BUILD) \
	  '$(TEST_REPEAT_CTEST)' $(TEST_REPEAT_FILES)

# Programs (stripped), man pages, menu entry, icons, AppStream data, bash
# completion and the licence under $(PREFIX); DESTDIR is honoured as usual.
install: package-deps
	cmake -S . -B $(RUN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOREL_TESTS=OFF
	cmake --build $(RUN_BUILD) -j $(JOBS)
	cmake --install $(RUN_BUILD) --prefix $(PREFIX) --strip

# Removes what the last make install of $(RUN_BUILD) installed (its
# install_manifest.txt), under the DESTDIR that install had.
uninstall:
	cmake --build $(RUN_BUILD) --target uninstall

# The Debian package, $(PACKAGE_BUILD)/vantorel_VERSION_ARCH.deb with its
# .changes: dpkg-buildpackage -us -uc -b (debian/, debhelper and CMake, the
# tests that need no display) on a copy of the checkout in $(PACKAGE_BUILD)/,
# so that its outputs land there and the checkout stays clean.
package: package-deps
	./scripts/build-package.sh $(PACKAGE_BUILD) $(JOBS)

# The README's pictures of the screens, drawn by the program on the headless host.
screenshots: deps
	cmake -S . -B $(RUN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOREL_TESTS=OFF
	cmake --build $(RUN_BUILD) -j $(JOBS) --target vantorel-frames
	./docs/screenshots.sh $(RUN_BUILD)/apps/frames/vantorel-frames docs/screens

# The run build without any test-only package, make install and make
# uninstall, then the Debian package built, judged by lintian, installed with
# apt-get, checked and removed (tests/package/check_package.sh).
test-package: test-deps
	./tests/package/run_build_test.sh || [ $$? -eq 77 ] # 77: skipped, not root
	./tests/package/install_test.sh
	./tests/package/check_package.sh $(PACKAGE_BUILD)

clean:
	rm -rf $(BUILD) $(RUN_BUILD) $(PACKAGE_BUILD) $(SAN_BUILD) $(WEB_BUILD) $(WEB_NATIVE_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD)
