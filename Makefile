# The two commands of the README: `make run` plays, `make test` tests. Both install what is missing.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test bench build deps clean

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "Vortmark needs a display to open its window (no DISPLAY is set)."; \
	  echo "On a machine without one, try: xvfb-run -a make run"; \
	  exit 1; \
	fi
	@cd game && ../$(BUILD_DIR)/vortmark

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do \
	  [ -x "$$b" ] || continue; echo "== $$b"; (cd game && ../$$b) || exit 1; \
	done

clean:
	rm -rf $(BUILD_DIR)
