// The game object: owns every module of the game for one run.
namespace game {
int game_version() { return 1; }
}  // namespace game
