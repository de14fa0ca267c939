package com.zelkiana.game.logic;

import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.util.List;
import java.util.function.Consumer;

/**
 * The first start copies the files the APK ships under {@code Resources/} (the splash picture)
 * into the writable directory's {@code Resources/}, where the engine's search paths look. A file
 * already there is kept; each copy is written under a temporary name and renamed when complete.
 */
public final class ResourceInstaller {
  /** Opens one shipped file by its plain name. */
  public interface Source {
    InputStream open(String name) throws IOException;
  }

  private ResourceInstaller() {}

  /** Plain file names only: nothing can be written outside the destination. */
  static boolean isPlainName(String name) {
    return name != null
        && !name.isEmpty()
        && !name.equals(".")
        && !name.equals("..")
        && name.indexOf('/') < 0
        && name.indexOf('\\') < 0
        && name.indexOf('\0') < 0;
  }

  /**
   * Copies every name not yet in {@code writableDir/Resources}; returns how many were copied.
   * Bad names and failed copies are reported through {@code log} and skipped.
   */
  public static int install(
      List<String> names, Source source, File writableDir, Consumer<String> log) {
    File dir = new File(writableDir, "Resources");
    if (!dir.isDirectory() && !dir.mkdirs()) {
      log.accept("cannot make " + dir);
      return 0;
    }
    int copied = 0;
    for (String name : names) {
      if (!isPlainName(name)) {
        log.accept("skipping the shipped file \"" + name + "\": not a plain file name");
        continue;
      }
      File target = new File(dir, name);
      if (target.exists()) continue;
      try (InputStream in = source.open(name)) {
        FileCopy.install(in, target);
        ++copied;
      } catch (IOException e) {
        log.accept("cannot install " + name + ": " + e.getMessage());
      }
    }
    return copied;
  }
}
