// Great-circle bearing and distance between the centres of two grid
// squares, and the texts the bearing display shows for them.
#pragma once
#include <string>

namespace kelvor {

struct Course {
  float bearing = 0;  // degrees from north at the station, to thousandths
  float reverse = 0;  // degrees from north at the target towards the station
  float miles = 0;    // statute miles on a sphere of radius 3956.09
};

// A 4-character square is taken at the centre of its subsquare LL; a
// full locator (6 or 8 characters) at the centre of its subsquare.
Course GridCourse(const std::string& stationGrid, const std::string& targetGrid);

// Degrees and minutes of a bearing: whole degrees, minutes rounded with
// halves up (a fraction that rounds to 60 stays 60).
void DegreesMinutes(float value, int& degrees, int& minutes);
// The bearing in whole degrees as an antenna is pointed: rounded, halves
// up, 0..359 (359.5 and over is north again).
int WholeDegrees(float value);
// "   56:14 Deg.": two blanks, degrees in 3, ":", minutes in 2, " Deg.".
std::string BearingText(float value);
// " 3308.02 Miles".
std::string MilesText(float miles);
// "Az  56\xF8      126 mi": the bearing in whole degrees (code page 437's
// degree sign) and the whole miles, 19 characters.
std::string CourseLine(const Course& course);

}  // namespace kelvor
