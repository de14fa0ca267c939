package com.zelkiana.game.logic;

import java.io.File;
import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

/**
 * Copies with java.io alone (java.nio.file exists on Android only from API 26, the app starts at
 * 24). A file is written under a temporary name and renamed when complete, so a killed copy
 * never leaves a half file under the real name.
 */
public final class FileCopy {
  private FileCopy() {}

  /** Copies everything {@code in} gives into {@code out}; closes neither. */
  public static void copy(InputStream in, OutputStream out) throws IOException {
    byte[] buffer = new byte[64 * 1024];
    for (int n = in.read(buffer); n >= 0; n = in.read(buffer)) out.write(buffer, 0, n);
  }

  /** Copies a file's bytes into {@code out}. */
  public static void copy(File source, OutputStream out) throws IOException {
    try (InputStream in = new FileInputStream(source)) {
      copy(in, out);
    }
  }

  /**
   * Writes what {@code in} gives to {@code target} through {@code target.part}, replacing a file
   * already there; on failure the temporary is removed and {@code target} is left as it was.
   */
  public static void install(InputStream in, File target) throws IOException {
    File partial = new File(target.getPath() + ".part");
    try {
      try (OutputStream out = new FileOutputStream(partial)) {
        copy(in, out);
      }
      if (!partial.renameTo(target)) throw new IOException("cannot rename " + partial + " to " + target);
    } catch (IOException | RuntimeException e) {
      partial.delete();
      throw e;
    }
  }

  /** {@link #install} of a file's bytes. */
  public static void install(File source, File target) throws IOException {
    try (InputStream in = new FileInputStream(source)) {
      install(in, target);
    }
  }
}
