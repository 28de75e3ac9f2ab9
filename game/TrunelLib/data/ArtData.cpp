// Sheet frames and body polygons of the game's art: shared by the game and the asset generators.
namespace TrunelLib::data {
int art_data_version() { return 1; }
}  // namespace TrunelLib::data
