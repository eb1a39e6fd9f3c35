# The two commands a new user needs:
#   make run   - installs what is missing, builds and starts Sonolux
#   make test  - installs what is missing, builds and runs the whole test suite headless
# Quality gates (CI runs them):
#   make test-sanitize - the whole suite built with AddressSanitizer + UBSan (build-asan/)
#   make fuzz          - every libFuzzer target of fuzz/ for FUZZ_SECONDS each (same build)
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 300

.PHONY: deps configure build run test test-sanitize fuzz bench format clean

deps:
	bash scripts/install-deps.sh

# A compiler cache, when installed, makes rebuilds in a second checkout cheap.
# Paths inside the checkout are hashed relative to it, and the build folder's
# own path is left out of the hash, so a clone in another folder (CI's) hits
# what this one compiled.
export CCACHE_BASEDIR ?= $(CURDIR)
export CCACHE_NOHASHDIR ?= true
CCACHE_FLAGS = $(if $(shell command -v ccache),-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CCACHE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/app/sonolux $(ARGS)

test: build
	bash scripts/run-tests.sh $(BUILD_DIR)

test-sanitize: deps
	JOBS=$(JOBS) bash scripts/test-sanitize.sh

fuzz: deps
	JOBS=$(JOBS) bash scripts/run-fuzzers.sh $(FUZZ_SECONDS)

bench: build
	bash scripts/run-benchmarks.sh $(BUILD_DIR)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR) build-asan
