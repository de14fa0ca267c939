package com.zelkiana.game;

import android.content.Context;
import android.media.AudioAttributes;
import android.media.MediaPlayer;
import android.media.SoundPool;
import android.util.Log;
import com.zelkiana.engine.AudioHost;
import com.zelkiana.game.logic.EffectLevels;
import java.io.IOException;
import java.util.HashMap;
import java.util.HashSet;
import java.util.LinkedHashSet;
import java.util.Map;
import java.util.Set;

/**
 * Effects through SoundPool, the background music through MediaPlayer, one of each per process
 * (a recreated activity keeps them). The music is prepared off the GL thread; music and effects
 * pause together when the app leaves the screen or loses the audio focus.
 */
final class SoundPoolAudio implements AudioHost.Backend {
  private static final String TAG = "ZelkianaAudio";
  private final SoundPool pool;
  private final Map<String, Integer> sounds = new HashMap<>();
  private final Set<Integer> loaded = new HashSet<>();
  // An effect asked for before its sound had loaded plays when it has.
  private final Map<Integer, float[]> pending = new HashMap<>();
  // Streams that may still sound, so that stopAllEffects can stop them: at most the pool's
  // streams, since the pool ends the oldest to start another.
  private static final int MAX_STREAMS = 8;
  private final Set<Integer> streams = new LinkedHashSet<>();
  private MediaPlayer music;
  private boolean musicPrepared;
  private boolean paused;
  private float musicVolume = 1f;
  private float effectsVolume = 1f;

  SoundPoolAudio(Context context) {
    AudioAttributes attributes = new AudioAttributes.Builder()
        .setUsage(AudioAttributes.USAGE_GAME)
        .setContentType(AudioAttributes.CONTENT_TYPE_SONIFICATION)
        .build();
    pool = new SoundPool.Builder().setMaxStreams(MAX_STREAMS).setAudioAttributes(attributes).build();
    pool.setOnLoadCompleteListener((p, sound, status) -> {
      synchronized (this) {
        if (status != 0) return;
        loaded.add(sound);
        float[] args = pending.remove(sound);
        if (args != null) start(sound, args[0] != 0, args[1], args[2], args[3]);
      }
    });
  }

  private int soundFor(String path) {
    Integer id = sounds.get(path);
    if (id == null) {
      id = pool.load(path, 1);
      sounds.put(path, id);
    }
    return id;
  }

  private int start(int sound, boolean loop, float pitch, float pan, float gain) {
    float[] v = EffectLevels.volumes(pan, gain, effectsVolume);
    int stream =
        pool.play(sound, v[0], v[1], 1, EffectLevels.loops(loop), EffectLevels.rate(pitch));
    if (stream != 0) {
      streams.add(stream);
      if (streams.size() > MAX_STREAMS) streams.remove(streams.iterator().next());
    }
    return stream;
  }

  @Override
  public synchronized void playMusic(String path, boolean loop) {
    stopMusic();
    final MediaPlayer player = new MediaPlayer();
    music = player;
    try {
      player.setDataSource(path);
      player.setLooping(loop);
      player.setVolume(musicVolume, musicVolume);
      // Prepared on the player's own thread: the GL thread that asked goes on drawing.
      player.setOnPreparedListener(p -> {
        synchronized (this) {
          if (music != player) return;
          musicPrepared = true;
          if (!paused) player.start();
        }
      });
      player.prepareAsync();
    } catch (IOException | IllegalStateException e) {
      Log.w(TAG, "cannot play " + path + ": " + e);
      player.release();
      music = null;
    }
  }

  @Override
  public synchronized void stopMusic() {
    if (music == null) return;
    music.release();
    music = null;
    musicPrepared = false;
  }

  @Override
  public synchronized void pauseMusic() {
    if (music != null && musicPrepared && music.isPlaying()) music.pause();
  }

  @Override
  public synchronized void resumeMusic() {
    if (music != null && musicPrepared && !music.isPlaying()) music.start();
  }

  /** The app left the screen or lost the audio focus: music and effects hold. */
  synchronized void pauseAll() {
    paused = true;
    pauseMusic();
    pool.autoPause();
  }

  /** Back in front with the focus: both go on where they stopped. */
  synchronized void resumeAll() {
    paused = false;
    resumeMusic();
    pool.autoResume();
  }

  @Override
  public synchronized void setMusicVolume(float volume) {
    musicVolume = Math.max(0f, Math.min(1f, volume));
    if (music != null) music.setVolume(musicVolume, musicVolume);
  }

  @Override
  public synchronized int playEffect(String path, boolean loop, float pitch, float pan, float gain) {
    int sound = soundFor(path);
    if (!loaded.contains(sound)) {
      pending.put(sound, new float[] {loop ? 1 : 0, pitch, pan, gain});
      return 0;
    }
    return start(sound, loop, pitch, pan, gain);
  }

  @Override
  public synchronized void stopEffect(int id) {
    pool.stop(id);
    streams.remove(id);
  }

  @Override
  public synchronized void stopAllEffects() {
    // Stopped, not paused: a later resume must not bring them back.
    for (int stream : streams) pool.stop(stream);
    streams.clear();
    pending.clear();
  }

  @Override
  public synchronized void setEffectsVolume(float volume) {
    effectsVolume = volume;
  }

  @Override
  public synchronized void preloadEffect(String path) {
    soundFor(path);
  }

  @Override
  public synchronized void unloadEffect(String path) {
    Integer id = sounds.remove(path);
    if (id == null) return;
    pool.unload(id);
    loaded.remove(id);
  }
}
