// Precompiled header carrier: intentionally empty.
