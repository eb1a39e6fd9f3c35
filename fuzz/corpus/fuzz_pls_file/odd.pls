[other]
File1=x.mp3
[Playlist]
file3 = sub/c d.mid
FILE1=file:///tmp/a.mp3
File1=dup.mp3
File0=zero
File99999999999=big
