# Convenience wrapper around CMake. `make run` and `make test` install missing
# Debian packages first, so both work on a fresh machine.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test smoke bench clean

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

# The end-to-end run through the real windows; its pictures go to build/screens.
smoke: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target tst_smoke
	@if [ -n "$$DISPLAY" ]; then QUILLORA_AUDIO=test $(BUILD_DIR)/tests/tst_smoke; \
	 else QUILLORA_AUDIO=test xvfb-run -a -s '-screen 0 1280x1024x24' $(BUILD_DIR)/tests/tst_smoke; fi

# Every benchmark on generated inputs; the table goes to build/bench-results.md.
bench: configure
	@BUILD_DIR=$(BUILD_DIR) JOBS=$(JOBS) scripts/bench

clean:
	rm -rf $(BUILD_DIR)
