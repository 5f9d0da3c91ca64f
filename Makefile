# Convenience targets; the build itself is CMake (see README).
PREFIX ?= /usr/local

.PHONY: all install test
all:
	cmake -S . -B build -G Ninja -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	ninja -C build kelvor

install: all
	cmake --install build

test:
	./scripts/test.sh
