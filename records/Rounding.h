#pragma once
// The three ways a scaled value is made integral, written once. Each saturates at the int
// range and takes NaN to 0, so values that came from a file never overflow int arithmetic.

// Nearest integer, halves toward positive infinity (2.5 -> 3, -2.5 -> -2).
int roundHalfUp(double v);

// Toward zero (2.7 -> 2, -2.7 -> -2).
int truncateToInt(double v);

// Nearest integer, halves away from zero (2.5 -> 3, -2.5 -> -3).
int roundHalfAwayFromZero(double v);

// v limited to the int range (NaN -> 0), without rounding.
double clampToIntRange(double v);
