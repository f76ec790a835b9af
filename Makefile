# Two commands do everything: `make run` and `make test`.
BUILD   ?= build
JOBS    ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build test run bench clean test-sanitize fuzz package try-minbase screenshots

all: build

deps:
	@sh scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Opens the viewer on the bundled sample catalogs with a settings folder of
# its own inside the build tree, so the user's own settings stay untouched.
# SAMPLES=samples/broken opens it on the samples that show the messages.
SAMPLES ?= samples
run: build
	@mkdir -p $(BUILD)/demo-config
	@printf '[General]\nCatDir=%s/%s/\n' "$(CURDIR)" "$(patsubst %/,%,$(SAMPLES))" > $(BUILD)/demo-config/morlevix.ini
	XDG_CONFIG_HOME=$(CURDIR)/$(BUILD)/demo-config XDG_CACHE_HOME=$(CURDIR)/$(BUILD)/demo-cache $(BUILD)/app/morlevix

# A Debian package of the program: $(BUILD)/morlevix_<version>_<arch>.deb,
# to install with `apt install ./$(BUILD)/morlevix_*.deb`.
package: build
	cd $(BUILD) && cpack -G DEB

# The README's pictures made anew in docs/: the viewer as `make run` opens it,
# on Xvfb under openbox, driven by typed keys.
screenshots: build
	@sh scripts/install-deps screenshots
	sh scripts/screenshots $(BUILD)

# A new user's first try: a minimal Debian root with only git and make, this
# repository cloned into it, `make test` and `make package` there, timed.
# As root with mmdebstrap installed; about half an hour, so not in CI.
try-minbase:
	@sh scripts/try-minbase

# Every benchmark, then one table of every target they measure.
bench: build
	@sh scripts/install-deps bench
	@sh scripts/bench $(BUILD)

# The whole test suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
# Leak reports from inside Qt, fontconfig and the graphics libraries are
# suppressed by tests/lsan.supp; ours are not.
ASAN_BUILD ?= build-asan
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0
test-sanitize: deps
	cmake -S . -B $(ASAN_BUILD) -DMORLEVIX_SANITIZE=ON -DMORLEVIX_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && $(SANITIZER_ENV) QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Builds the libFuzzer targets with clang and runs each for FUZZ_SECONDS on its
# committed seed corpus; what a run learns goes to $(FUZZ_BUILD)/corpus-new,
# crashes to $(FUZZ_BUILD)/crashes.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = fuzz_catalog fuzz_settings fuzz_str fuzz_query
fuzz:
	@sh scripts/install-deps fuzz
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DMORLEVIX_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZ_TARGETS)
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus-new/$$t $(FUZZ_BUILD)/crashes/$$t; \
	  echo "== $$t for $(FUZZ_SECONDS) s"; \
	  $(FUZZ_BUILD)/fuzz/$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
	    -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/crashes/$$t/ \
	    $(FUZZ_BUILD)/corpus-new/$$t fuzz/corpus/$$t || exit 1; \
	done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
