package com.zelkiana.engine;

/**
 * The game library's checked unpacker of the resource archive (AES-256 zip entries).
 *
 * <p>Call it from a worker thread, never the UI thread: a cold unpack takes a while. Entries
 * that would leave the destination, links, oversized or damaged entries and a wrong password
 * make the whole archive refused (one log line naming the archive, never the password). Files
 * are written under temporary names and renamed when complete.
 */
public final class Archive {
  private Archive() {}

  /**
   * Unpacks {@code archivePath} into {@code destinationDir} with {@code password}.
   *
   * @return true when every entry was written
   */
  public static native boolean unpack(String archivePath, String destinationDir, String password);
}
