# Convenience wrapper around CMake. `make run` and `make test` install missing
# Debian packages first, so both work on a fresh machine.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local

.PHONY: all deps configure build run test check-asan check-crash install package fuzz smoke bench layers clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/quillora $(ARGS)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# Every test under AddressSanitizer and UndefinedBehaviorSanitizer, in its own
# build folder; any sanitizer report or compiler warning fails the run. The kill
# harness is left to the plain build: it tests what survives SIGKILL, and its
# driver's code runs under the sanitizers in the unit tests.
ASAN_BUILD_DIR ?= build-asan

check-asan: deps
	@cmake -S . -B $(ASAN_BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DQUILLORA_SANITIZE=ON -DQUILLORA_WERROR=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(ASAN_BUILD_DIR) -j $(JOBS)
	cd $(ASAN_BUILD_DIR) && ctest --output-on-failure -j $(JOBS) -E '^crash_kills$$'

# `make install PREFIX=/usr DESTDIR=/tmp/stage` stages a system install.
install: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target quillora quillora-cli
	DESTDIR=$(DESTDIR) cmake --install $(BUILD_DIR)

# Builds $(BUILD_DIR)/quillora_<version>_<arch>.deb.
package: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target quillora quillora-cli
	cd $(BUILD_DIR) && cpack

# Runs every fuzz target for FUZZ_SECONDS each (clang build in build-fuzz).
FUZZ_SECONDS ?= 60
fuzz: deps
	@FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/fuzz

# Crash safety: SIGKILL at random moments of each operation (the kill table),
# then a full disk under each big write (the full-disk table).
CRASH_DIR = $(BUILD_DIR)/tests/crash
check-crash: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target crashdriver killharness tst_fulldisk
	@status=0; \
	$(CRASH_DIR)/killharness $(CRASH_DIR)/crashdriver || status=1; \
	QT_QPA_PLATFORM=offscreen QUILLORA_AUDIO=test $(BUILD_DIR)/tests/tst_fulldisk -silent || status=1; \
	exit $$status

# The end-to-end run through the real windows; its pictures go to build/screens.
smoke: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target tst_smoke
	@if [ -n "$$DISPLAY" ]; then QUILLORA_AUDIO=test $(BUILD_DIR)/tests/tst_smoke; \
	 else QUILLORA_AUDIO=test xvfb-run -a -s '-screen 0 1280x1024x24' $(BUILD_DIR)/tests/tst_smoke; fi

# Every benchmark on generated inputs; the table goes to build/bench-results.md.
bench: configure
	@BUILD_DIR=$(BUILD_DIR) JOBS=$(JOBS) scripts/bench

# Every include and call in src/ keeps to the layers listed in cmake/layers.txt.
layers:
	@cmake -P cmake/CheckLayers.cmake

clean:
	rm -rf $(BUILD_DIR) $(ASAN_BUILD_DIR)
