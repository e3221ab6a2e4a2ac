# Convenience wrapper around CMake. `make run` and `make test` install missing
# Debian packages first, so both work on a fresh machine.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test check-crash clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/quillora $(ARGS)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# Crash safety: SIGKILL at random moments of each operation (the kill table),
# then a full disk under each big write (the full-disk table).
CRASH_DIR = $(BUILD_DIR)/tests/crash
check-crash: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target crashdriver killharness tst_fulldisk
	@status=0; \
	$(CRASH_DIR)/killharness $(CRASH_DIR)/crashdriver || status=1; \
	QT_QPA_PLATFORM=offscreen QUILLORA_AUDIO=test $(BUILD_DIR)/tests/tst_fulldisk -silent || status=1; \
	exit $$status

clean:
	rm -rf $(BUILD_DIR)
