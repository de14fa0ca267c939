package com.zelkiana.game.logic;

import java.io.ByteArrayInputStream;
import java.io.File;
import java.io.FileInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.Charset;

/**
 * The APK's resource archive is copied into the cache only when the installed app changed: the
 * copy carries a key of the app that made it (its install or update time and the asset's size),
 * kept in a small file beside it and written only after the copy is complete. A start of the
 * same app finds both and copies nothing, so the unpacker sees the same archive and extracts
 * nothing either. The system may clear the cache at any time; a missing copy or key means a new
 * copy.
 */
public final class ArchiveCopy {
  /** The key file beside the copy. */
  public static final String KEY_SUFFIX = ".installed-from";

  private static final Charset UTF_8 = Charset.forName("UTF-8");
  private static final int MAX_KEY_BYTES = 256;

  /** Opens the APK's archive. */
  public interface Source {
    InputStream open() throws IOException;
  }

  private ArchiveCopy() {}

  /** Whether {@code copy} had to be made afresh for the installed app named by {@code appKey}. */
  public static boolean ensure(File copy, String appKey, Source source) throws IOException {
    File keyFile = keyFileOf(copy);
    if (copy.isFile() && appKey.equals(readKey(keyFile))) return false;
    keyFile.delete();
    try (InputStream in = source.open()) {
      FileCopy.install(in, copy);
    }
    FileCopy.install(new ByteArrayInputStream(appKey.getBytes(UTF_8)), keyFile);
    return true;
  }

  /** The copy is not to be trusted (its unpack failed): the next start copies it again. */
  public static void forget(File copy) {
    keyFileOf(copy).delete();
  }

  static File keyFileOf(File copy) {
    return new File(copy.getPath() + KEY_SUFFIX);
  }

  static String readKey(File keyFile) {
    if (!keyFile.isFile() || keyFile.length() > MAX_KEY_BYTES) return null;
    byte[] bytes = new byte[(int) keyFile.length()];
    try (InputStream in = new FileInputStream(keyFile)) {
      int done = 0;
      for (int n; done < bytes.length && (n = in.read(bytes, done, bytes.length - done)) > 0; ) {
        done += n;
      }
      return done == bytes.length ? new String(bytes, UTF_8) : null;
    } catch (IOException e) {
      return null;
    }
  }
}
