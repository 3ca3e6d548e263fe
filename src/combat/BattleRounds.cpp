// Emptied: the bombardment rounds live in Bombardment.cpp and StrategicBombing.cpp.
