# Warnings for our own code. No -ffast-math anywhere: results must match across compilers and targets.
add_compile_options(-Wall -Wextra -Wno-unused-parameter)
# Keep floating-point results identical between targets (no fused multiply-add contraction).
add_compile_options(-ffp-contract=off)
