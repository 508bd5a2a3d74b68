# Zentrix #1: `make demo` runs the main job, `make test` runs the tests. Both install the
# tools they need on a fresh machine first.
BUILD ?= build
# Programs run under Wine keep their prefix inside this build folder.
export ZX_BUILD_DIR := $(abspath $(BUILD))
CMAKE_FLAGS := -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release

.PHONY: all setup build test demo gallery bench fuzz stress soak monkey clean

all: build

setup:
	@scripts/ensure-tools.sh

build: setup
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD)

test: build
	scripts/with-display.sh ctest --test-dir $(BUILD) --output-on-failure -j2

# The plug-in in the substitute host from built-in settings: the dialog opens, builds its
# pages, "Build" is pressed and the document the host receives is written as a GIF.
demo: build
	@echo "Built the plug-in: $(BUILD)/bin/zxfxplg1.dll"
	@rm -f $(BUILD)/demo.gif $(BUILD)/demo.jsonl
	@scripts/wine-run.sh $(BUILD)/bin/zxhost.exe --quiet --fresh --effect Countdown --press build \
	  --out $(abspath $(BUILD))/demo.gif --log $(abspath $(BUILD))/demo.jsonl \
	  --screenshot $(abspath $(BUILD))/demo-dialog.png; \
	  echo "zxhost ended with $$?; its calls: $(BUILD)/demo.jsonl; the dialog: $(BUILD)/demo-dialog.png"
	@if [ -f $(BUILD)/demo.gif ]; then \
	  echo "The countdown: $(abspath $(BUILD))/demo.gif ($$(identify $(BUILD)/demo.gif | wc -l) frames," \
	    "$$(identify -format '%w x %h' '$(BUILD)/demo.gif[0]'))"; \
	  else echo "No document was written."; fi

# Every effect's built-in build through the substitute host, into $(BUILD)/gallery/index.html.
gallery: build
	scripts/with-display.sh scripts/gallery.sh $(BUILD)

# The dialog and a whole countdown build in the substitute host, then the colour reduction
# against ImageMagick's. The effects benchmark runs in bin: the sound effects read
# "default.wav" from the current folder, as a host running there would.
bench: build
	bench/run_dialog_bench.sh $(abspath $(BUILD))
	bench/run_colour_bench.sh $(abspath $(BUILD))
	bench/run_palette_bench.sh $(abspath $(BUILD))
	cd $(BUILD)/bin && $(CURDIR)/scripts/wine-run.sh ./effects_bench.exe
	scripts/wine-run.sh $(BUILD)/bin/preview_bench.exe
	scripts/wine-run.sh $(BUILD)/bin/sound_bench.exe

# Every reader fed 100 000 mutated files of its format (the tests try 2 000 each).
fuzz: build
	scripts/with-display.sh scripts/wine-run.sh $(BUILD)/bin/fuzz.exe --reader all --inputs 100000 --seed 1

# Every effect at the largest sizes and frame counts its page allows: each build succeeds or
# ends in "Memory error", leaving nothing behind (the tests try a few effects).
stress: build
	scripts/with-display.sh scripts/largest-builds.sh $(BUILD)

# Every effect tested 50 times, then built, in one load of the plug-in: what the process holds
# must not grow (the tests soak each effect with 3 tests).
soak: build
	scripts/with-display.sh scripts/soak.sh $(BUILD)

# The plug-in's dialogs under seeded random user events, 20 000 for each of five seeds, each
# run in one load of the plug-in (the tests send 2 000). Two seeds run side by side, each in a
# Wine prefix of its own: in one prefix they would share the settings file, the marker list
# and the monkey's files.
MONKEY_SEEDS ?= 1 2 3 4 5
MONKEY_EVENTS ?= 20000
monkey: build
	@printf '%s\n' $(MONKEY_SEEDS) | xargs -P 2 -I SEED env \
	  WINEPREFIX=$(abspath $(BUILD))/monkey-prefix-SEED \
	  scripts/wine-run.sh $(BUILD)/bin/zxhost.exe --monkey $(MONKEY_EVENTS) --seed SEED

clean:
	rm -rf $(BUILD)
