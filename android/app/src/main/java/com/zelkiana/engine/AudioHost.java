package com.zelkiana.engine;

/**
 * What the engine's audio calls reach: static methods called on the engine thread with full file
 * paths. They forward to the installed {@link Backend} (SoundPool and MediaPlayer in the app);
 * without one every call does nothing.
 */
public final class AudioHost {
  private AudioHost() {}

  /** Plays the sounds. */
  public interface Backend {
    void playMusic(String path, boolean loop);

    void stopMusic();

    void pauseMusic();

    void resumeMusic();

    void setMusicVolume(float volume);

    /** A host id for the effect, 0 when nothing plays. */
    int playEffect(String path, boolean loop, float pitch, float pan, float gain);

    void stopEffect(int id);

    void stopAllEffects();

    void setEffectsVolume(float volume);

    void preloadEffect(String path);

    void unloadEffect(String path);
  }

  private static volatile Backend backend;

  public static void setBackend(Backend value) {
    backend = value;
  }

  public static void playMusic(String path, boolean loop) {
    Backend b = backend;
    if (b != null) b.playMusic(path, loop);
  }

  public static void stopMusic() {
    Backend b = backend;
    if (b != null) b.stopMusic();
  }

  public static void pauseMusic() {
    Backend b = backend;
    if (b != null) b.pauseMusic();
  }

  public static void resumeMusic() {
    Backend b = backend;
    if (b != null) b.resumeMusic();
  }

  public static void setMusicVolume(float volume) {
    Backend b = backend;
    if (b != null) b.setMusicVolume(volume);
  }

  public static int playEffect(String path, boolean loop, float pitch, float pan, float gain) {
    Backend b = backend;
    return b == null ? 0 : b.playEffect(path, loop, pitch, pan, gain);
  }

  public static void stopEffect(int id) {
    Backend b = backend;
    if (b != null) b.stopEffect(id);
  }

  public static void stopAllEffects() {
    Backend b = backend;
    if (b != null) b.stopAllEffects();
  }

  public static void setEffectsVolume(float volume) {
    Backend b = backend;
    if (b != null) b.setEffectsVolume(volume);
  }

  public static void preloadEffect(String path) {
    Backend b = backend;
    if (b != null) b.preloadEffect(path);
  }

  public static void unloadEffect(String path) {
    Backend b = backend;
    if (b != null) b.unloadEffect(path);
  }
}
