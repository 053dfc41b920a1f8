# The two commands of the README: `make run` plays, `make test` tests. Both install what is missing.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Paths inside the checkout are hashed relative to it, so a second clone (CI's among them) compiles
# from the cache the first one filled.
export CCACHE_BASEDIR ?= $(CURDIR)
export CCACHE_NOHASHDIR ?= true

.PHONY: server run test bench screenshots catalog build configure deps clean sanitize fuzz record-results install package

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

# The match server on port 47200 of every network, its database, certificate and key in server/
# beside the game folder; Ctrl-C stops it. SERVER_OPTIONS adds to its command line.
server: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target vortmark-server
	@$(BUILD_DIR)/vortmark-server --listen 0.0.0.0:47200 --data server --game game $(SERVER_OPTIONS)

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# An install for every user of the machine (dist/CMakeLists.txt lays it out): the game and
# vortmark-sim in PREFIX/bin, the shipped data in PREFIX/share/vortmark, the desktop entry, icon,
# AppStream file and manual page. DESTDIR stages it elsewhere, as packagers do. Only what is
# installed is built, not the tests.
PREFIX ?= /usr/local
INSTALLED_TARGETS = vortmark vortmark-sim vortmark-server catalogs manual
install: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target $(INSTALLED_TARGETS)
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# The Debian package of the same install (CPack), its library dependencies worked out from the
# programs by dpkg-shlibdeps; the .deb lands here: apt install ./vortmark_*.deb
package: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target $(INSTALLED_TARGETS)
	@rm -rf $(BUILD_DIR)/package
	@cd $(BUILD_DIR) && cpack -G DEB -B $(CURDIR)/$(BUILD_DIR)/package >/dev/null
	@rm -f vortmark_*.deb
	@cp $(BUILD_DIR)/package/vortmark_*.deb .
	@ls vortmark_*.deb

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do \
	  [ -x "$$b" ] || continue; echo "== $$b"; (cd game && ../$$b) || exit 1; \
	done
	@echo "== bench/idle_cost.sh"; bench/idle_cost.sh $(BUILD_DIR)/vortmark game

# After a change meant to alter play: keep vortmark-sim's match lines anew (make test compares them).
record-results: build
	@VORTMARK_KEEP_REPLAYS=$(CURDIR)/tests/recorded/replays $(BUILD_DIR)/tests/test_scenario \
	    --gtest_filter='ReplayScenario.APersons*:HumanMatchScenario.WholeMatch*:HumanMatchScenario.TheStrongComputer*' > /dev/null
	@sh tests/recorded/recorded_results.sh write $(BUILD_DIR)/vortmark-sim $(BUILD_DIR)/vortmark-mapgen game

# The message catalog's template po/vortmark.pot anew from the texts of the code and the rule tables,
# merged into every po/LANG.po (their new texts then wait there for a translation).
catalog:
	@scripts/update-catalog

# The README's gallery: every main screen, played through on the headless kit, in Japanese into
# docs/screenshots/ and in English into docs/screenshots/en/ (each picture with the texts drawn on
# it beside it). vortmark-shots takes the language from a game folder's settings.txt: two folders
# in the build lend it the game's data, each with its own.
SHOTS_DIR = $(BUILD_DIR)/shots
screenshots: build
	@rm -rf $(SHOTS_DIR)
	@for lang in 0:ja 1:en; do \
	  dir=$(SHOTS_DIR)/$${lang#*:}; mkdir -p $$dir; \
	  for d in gamedata mapdata img sound locale; do ln -s $(CURDIR)/game/$$d $$dir/$$d; done; \
	  printf 'language %s\r\n' $${lang%%:*} > $$dir/settings.txt; \
	done
	@$(BUILD_DIR)/vortmark-shots $(SHOTS_DIR)/ja docs/screenshots
	@$(BUILD_DIR)/vortmark-shots $(SHOTS_DIR)/en docs/screenshots/en

# The whole test suite again on a Debug build with AddressSanitizer and UndefinedBehaviorSanitizer
# (any finding fails); its recorded results play every pairing of the computers on the shipped
# maps and ten of vortmark-mapgen, sanitized too. Benchmarks are left out, and each test program
# runs as one test: starting a sanitized process costs more than most tests. Leaks inside system
# libraries are suppressed by tests/lsan.supp, nothing of ours. The real window draws through
# SDL's software path here: Mesa's GL driver leaks on the first frame and is unloaded before the
# leak report, so its leaks could not even be named (make test keeps the accelerated path).
SANITIZE_DIR ?= build-sanitize
# -O1 on top of Debug's -g: the sanitizers find the same faults and the suite runs three to four times
# as fast, which keeps CI within its time.
SANITIZE_FLAGS = -O1 -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer \
  -D_GLIBCXX_ASSERTIONS
SANITIZE_ENV = ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:check_initialization_order=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1 SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
sanitize:
	@scripts/install-deps sanitize
	@cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
	  -DVORTMARK_WHOLE_TEST_PROGRAMS=ON "-DCMAKE_CXX_FLAGS=$(SANITIZE_FLAGS)" >/dev/null
	@cmake --build $(SANITIZE_DIR) -j $(JOBS)
	@cd $(SANITIZE_DIR) && $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS)

# Every fuzz target for FUZZ_SECONDS seconds under libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer (clang). A crash, leak, hang or undefined behaviour fails the run;
# its input is kept in fuzz/reproducers/<target>/, to commit with the fix (make test replays it).
FUZZ_SECONDS ?= 60
FUZZ_DIR ?= build-fuzz
FUZZ_CXX ?= clang++-14
FUZZ_TARGETS = $(patsubst fuzz/%_target.cpp,%,$(wildcard fuzz/*_target.cpp))
fuzz:
	@scripts/install-deps fuzz
	@cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DVORTMARK_FUZZ=ON \
	  -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined \
	  -fno-sanitize-recover=all -fno-omit-frame-pointer" >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_DIR)/corpus/$$t fuzz/reproducers/$$t; \
	  dict=; [ -f fuzz/$$t.dict ] && dict=-dict=fuzz/$$t.dict; \
	  echo "== fuzz_$$t for $(FUZZ_SECONDS) s"; \
	  ASAN_SYMBOLIZER_PATH=$$(command -v llvm-symbolizer-14 || command -v llvm-symbolizer || true) \
	  $(FUZZ_DIR)/fuzz/fuzz_$$t $$dict -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
	    -print_final_stats=1 -artifact_prefix=$(CURDIR)/fuzz/reproducers/$$t/ \
	    $(CURDIR)/$(FUZZ_DIR)/corpus/$$t $(CURDIR)/fuzz/corpus/$$t 2> $(FUZZ_DIR)/fuzz_$$t.log \
	    || { tail -n 60 $(FUZZ_DIR)/fuzz_$$t.log; echo "fuzz_$$t found a fault; its input is in fuzz/reproducers/$$t/"; exit 1; }; \
	  grep '^stat::number_of_executed_units\|^stat::new_units_added' $(FUZZ_DIR)/fuzz_$$t.log; \
	done

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR)
