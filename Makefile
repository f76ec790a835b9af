# Two commands do everything: `make run` and `make test`.
BUILD   ?= build
JOBS    ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build test run bench clean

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
run: build
	@mkdir -p $(BUILD)/demo-config
	@printf '[General]\nCatDir=%s/samples/\n' "$(CURDIR)" > $(BUILD)/demo-config/morlevix.ini
	XDG_CONFIG_HOME=$(CURDIR)/$(BUILD)/demo-config $(BUILD)/app/morlevix

bench: build
	@for b in $(BUILD)/bench/morlevix-*bench; do echo "== $$b"; QT_QPA_PLATFORM=offscreen $$b || exit 1; done

clean:
	rm -rf $(BUILD)
