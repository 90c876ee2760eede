# Quorel: make run | make test | make bench | make tsan
SHELL := /bin/bash
JOBS ?= $(shell nproc)
export CCACHE_DIR ?= $(HOME)/.cache/quorel-ccache

RELEASE := build/release
ASAN := build/asan
TSAN := build/tsan

.PHONY: run test bench tsan setup release asan clean

setup:
	@./scripts/setup.sh

release: setup
	cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUOREL_BUILD_TESTS=OFF
	cmake --build $(RELEASE) -j $(JOBS)

run: release
	cd $(RELEASE)/bin && ./quorel

asan: setup
	cmake -S . -B $(ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUOREL_SANITIZE=ON
	cmake --build $(ASAN) -j $(JOBS)

test: asan
	./scripts/check-layers.sh
	./scripts/run-tests.sh $(ASAN)

bench: release
	./scripts/run-bench.sh $(RELEASE)

tsan: setup
	cmake -S . -B $(TSAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUOREL_TSAN=ON -DQUOREL_BUILD_BENCH=OFF
	cmake --build $(TSAN) -j $(JOBS) --target tsan_tests
	./scripts/run-tests.sh $(TSAN) -L 'tsan'

clean:
	rm -rf build
