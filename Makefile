# Thin wrapper over CMake for the README's commands.
PREFIX ?= /usr/local
JOBS ?= $(shell nproc)
BUILD := build
ASAN_BUILD := build-asan
BENCH_BUILD := build-bench
DEB_BUILD := build-deb
FUZZ_BUILD := build-fuzz
FUZZ_SECONDS ?= 60
COVERAGE_BUILD := build-coverage
PROGRAMS := tessel Tesview tesconv tesport tesprint

.PHONY: all bootstrap build run screenshots test install bench deb package-test fuzz coverage clean

all: build

bootstrap:
	@scripts/bootstrap

build: bootstrap
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# Starts tessel in build/sample/ (the sample card file and the help file)
# with the build tree's programs first on PATH; builds the five programs
# only, not the tests. Never touches the user's own card files.
run: bootstrap
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAMS)
	@scripts/run-sample $(BUILD)

# The README's pictures in docs/screenshots/, from the real programs in
# xterm under Xvfb (and checked against tmux).
screenshots: bootstrap
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAMS)
	@scripts/screenshots $(BUILD) docs/screenshots

test: build
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESSEL_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@echo "== tests =="
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -E '^terminal/'
	@echo "== terminal tests (the real programs under tmux, one at a time) =="
	@cd $(BUILD) && ctest --output-on-failure -R '^terminal/'
	@echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer =="
	@cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -E '^terminal/'

install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

bench: bootstrap
	@cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSEL_BENCH=ON >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS)
	@scripts/run-bench $(BENCH_BUILD)

# The Debian package: the programs built for /usr, stripped, with the help
# file, the man pages and the package documents.
deb: bootstrap
	@cmake -S . -B $(DEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DTESSEL_TESTS=OFF >/dev/null
	@cmake --build $(DEB_BUILD) -j $(JOBS)
	@cd $(DEB_BUILD) && cpack -G DEB >/dev/null && ls tessel_*.deb

# Builds the package, unpacks it into a scratch root and runs it from there.
package-test: deb
	@tests/package/package_test.sh $(DEB_BUILD)

# Every fuzz target for FUZZ_SECONDS under libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer; non-zero when a target finds a fault.
fuzz: bootstrap
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSEL_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@scripts/run-fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Line and branch coverage of the unit and scenario tests, as HTML in
# build-coverage/coverage/index.html. The branches the compiler adds for
# exceptions that a call may throw are not counted.
coverage: bootstrap
	@cmake -S . -B $(COVERAGE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESSEL_COVERAGE=ON >/dev/null
	@cmake --build $(COVERAGE_BUILD) -j $(JOBS)
	@cd $(COVERAGE_BUILD) && ctest -j $(JOBS) -E '^(terminal|fuzz)/' >/dev/null || true
	@mkdir -p $(COVERAGE_BUILD)/coverage
	@gcovr -r . --object-directory $(COVERAGE_BUILD) --filter 'common/' --filter 'kit/' --filter 'tessel/' \
	  --filter 'tesview/' --filter 'tesconv/' --filter 'tesport/' --filter 'tesprint/' \
	  --exclude-throw-branches --exclude-unreachable-branches \
	  --html-details $(COVERAGE_BUILD)/coverage/index.html --print-summary

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(DEB_BUILD) $(FUZZ_BUILD) $(COVERAGE_BUILD)
