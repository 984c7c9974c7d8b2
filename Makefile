# make run: install what is missing, build, start the program.
# make test: install what is missing (and LibreOffice, whose use is tested),
# build, run every test, and build the benchmarks so that they keep building.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo

.PHONY: all deps test-deps configure build run test clean

all: build

deps:
	@tools/install-deps

test-deps:
	@tools/install-deps test

configure: deps
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then \
	  cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE); fi

build: configure
	cmake --build $(BUILD_DIR)

run: build
	./$(BUILD_DIR)/bin/mortenab

test: test-deps build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$$(nproc)
	cmake --build $(BUILD_DIR) --target benchmarks

clean:
	rm -rf $(BUILD_DIR)
