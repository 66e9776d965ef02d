# Sourced by the scripts: how many compilers and tests run at once (JOBS, or
# the processors up to 8: more at once can run a many-core machine out of
# memory), for make, cmake --build and ctest alike.
jobs=${JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$jobs}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$jobs}
