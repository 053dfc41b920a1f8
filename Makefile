# The two commands of the README: `make run` plays, `make test` tests. Both install what is missing.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test bench screenshots build configure deps clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Playing needs only the game itself, not the tests and tools.
run: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target vortmark
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "Vortmark needs a display to open its window (no DISPLAY is set)."; \
	  echo "On a machine without one, try: xvfb-run -a make run"; \
	  exit 1; \
	fi
	@# A first start finds no config.txt and would greet the player with the "missing file"
	@# notice; give it the default bindings instead (the game itself still handles a missing file).
	@[ -f game/config.txt ] || printf '208 203 205 200 28 1 42\r\n1 2 4 8 16 32 64\r\n1 2 4 8 16 32 64\r\n' > game/config.txt
	@cd game && ../$(BUILD_DIR)/vortmark

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do \
	  [ -x "$$b" ] || continue; echo "== $$b"; (cd game && ../$$b) || exit 1; \
	done

# The README's gallery: every main screen, played through on the headless kit.
screenshots: build
	@$(BUILD_DIR)/vortmark-shots game docs/screenshots

clean:
	rm -rf $(BUILD_DIR)
