# The two everyday commands: `make run` builds only the program and starts
# it, `make test` builds everything and runs every test. Both install what
# they need first.
BUILD      ?= build
# ON makes compiler warnings in our own code errors (CI: `make test PV_WERROR=ON`).
PV_WERROR  ?= OFF
# More cache settings for the configure step, e.g. CMAKE_ARGS=-DPV_BENCH=OFF.
CMAKE_ARGS ?=
FUZZ_BUILD ?= build-fuzz
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
FUZZ_SECONDS ?= 20
# An input that takes longer than this many seconds is reported as a hang.
FUZZ_TIMEOUT ?= 10

.PHONY: all deps configure build program run test bench fuzz asan clean dialogs

all: build

deps:
	@scripts/install-deps

# Configures when the build folder is new or was configured with other
# settings, so `make test PV_WERROR=ON` takes effect in an existing folder.
CONFIGURE_ARGS := $(strip -DPV_WERROR=$(PV_WERROR) $(CMAKE_ARGS))
configure: deps
	@if [ ! -f $(BUILD)/build.ninja ] || [ "$$(cat $(BUILD)/make-configure-args 2>/dev/null)" != "$(CONFIGURE_ARGS)" ]; then \
	  cmake -S . -B $(BUILD) -G Ninja $(CONFIGURE_ARGS) && echo "$(CONFIGURE_ARGS)" > $(BUILD)/make-configure-args; \
	fi

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Only the program and what it needs beside it (help pages, the scanner
# hand-off), not the tests and benchmarks.
program: configure
	cmake --build $(BUILD) -j $(JOBS) --target parvelle

run: program
	$(BUILD)/bin/parvelle

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# A picture of every dialog, built offscreen from its template as the
# program builds it, in $(BUILD)/dialogs/ (one PNG per dialog).
DIALOG_PICTURES ?= $(BUILD)/dialogs
dialogs: configure
	cmake --build $(BUILD) -j $(JOBS) --target test_platform_ui
	rm -rf $(DIALOG_PICTURES)
	QT_QPA_PLATFORM=offscreen PV_DIALOG_PICTURES=$(abspath $(DIALOG_PICTURES)) \
	  $(BUILD)/bin/test_platform_ui --gtest_filter='DialogLayout.*'
	@echo "pictures of the dialogs: $(DIALOG_PICTURES)/"

bench: build
	@for b in $(BUILD)/bin/bench_*; do echo "== $$b"; $$b || exit 1; done

# Each target runs FUZZ_SECONDS; the first sanitizer report or crash stops
# the run and shows the end of that target's log.
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DPV_FUZZ=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@for f in $(FUZZ_BUILD)/bin/fuzz_*; do \
	  name=$$(basename $$f); seeds=fuzz/corpus/$${name#fuzz_}; \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$name; \
	  echo "== $$name"; \
	  ASAN_OPTIONS=halt_on_error=1:abort_on_error=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  $$f -max_total_time=$(FUZZ_SECONDS) -timeout=$(FUZZ_TIMEOUT) -rss_limit_mb=2048 $(FUZZ_BUILD)/corpus/$$name \
	    $$( [ -d $$seeds ] && echo $$seeds ) > $(FUZZ_BUILD)/$$name.log 2>&1 \
	    || { tail -n 40 $(FUZZ_BUILD)/$$name.log; exit 1; }; \
	  grep -E "^Done" $(FUZZ_BUILD)/$$name.log || tail -n 1 $(FUZZ_BUILD)/$$name.log; \
	done

# The whole test suite in a build of its own with AddressSanitizer and
# UBSan, leak checks included; any report fails its test program. Light
# optimisation and line tables only keep the build quick and the stacks
# readable. asan.supp names what Qt and the system libraries leave behind.
asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DPV_ASAN=ON -DPV_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DCMAKE_C_FLAGS_DEBUG="-O1 -g1"
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/asan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) --timeout 1200

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD) $(ASAN_BUILD)
