// The values a lecture hall's state may take, [least, greatest]: the
// panel's own ranges (0 for no animation, else its button from 1; stopped,
// paused, playing; the random generator's state; the frame held while
// paused, -1 for none). The program's C++ is made from the same table
// (panel/CMakeLists.txt reads what follows "export default" as JSON).
export default {
  "animation": [0, 4],
  "frames": [4, 40],
  "delay": [1, 300],
  "mode": [0, 2],
  "seed": [0, 4294967295],
  "frame": [-1, 39]
};
